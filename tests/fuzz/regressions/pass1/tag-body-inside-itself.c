/* Defines a struct tag and a union tag again within their own bodies, then initializes both
   objects. */
struct D { struct D { int x; } d; } v = { 0 };
union U { union U { int x; } u; } w = { 0 };
