#warning hello
#includes "x"
