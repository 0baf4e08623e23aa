int a = 1; /* one
two
three */ long b = 40000;
long c = 40001;
