#define s(x) #x
s( a  "b\n"   c )
s('"') s(a\b) s() s(  	 )
s(xy) s(é)
s(f("three_spaces",   "   ")  ' ')
