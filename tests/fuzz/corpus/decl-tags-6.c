/* Struct s has a number where a member name belongs; a well-formed struct follows. */
struct s { int a; int 3; int b; } x;
struct r { int a; } y;
