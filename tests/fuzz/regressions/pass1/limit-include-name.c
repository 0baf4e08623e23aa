#a
#b
ü๋าหþ"
#include"secd_hade_CLaaaa