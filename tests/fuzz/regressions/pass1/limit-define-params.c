Ô›š™ÿÿÿÿğÄÎè
#x
#define k(x)#