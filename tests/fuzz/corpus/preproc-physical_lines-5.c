a\b
c\
