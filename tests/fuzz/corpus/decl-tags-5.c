/* Records may reuse each other's member names, but three repeats a within itself. */
struct one { int a; int b; };
union two { int a; long b; };
struct three { char a; char a; };
