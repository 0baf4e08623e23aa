#define N 1
a /* one
two /* inner
three */ N __LINE__
N __LINE__
