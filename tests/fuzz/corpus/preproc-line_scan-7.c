s = "abc
c = 'x
t = "a\"b" 'q\''
