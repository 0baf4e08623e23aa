#line 0
#line "x.c"
#line 5 x.c
#line 6 "
#line 7 ""
z __LINE__
