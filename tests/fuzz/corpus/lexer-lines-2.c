/* A macro call spans two lines, and another declaration follows its closing parenthesis. */
#define F(a, b) a
long v = F(1
  , 2); long w = 40000;
