/*
 * Misplaced operators and characters in #if conditions, ending with one deeply parenthesised
 * constant.
 */
#if 1 ! 2
not binary
#endif
#if @ 1
illegal character
#endif
#if 1 = 1
assignment
#endif
#if 1 ++
increment
#endif
#if 1 ]
bracket
#endif
#if [1]
subscript
#endif
#if ((((((((((((((((((1))))))))))))))))))
eighteen parentheses
#endif
