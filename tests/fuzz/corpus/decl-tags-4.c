/* Enumerations with implied and given values: C follows B = 5, so arr has 6 elements. */
enum { A, B = 5, C };
enum { *X };
enum e2 { D, E, };
int arr[C];
enum e2 v2;
enum {};
