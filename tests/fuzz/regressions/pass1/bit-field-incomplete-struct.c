/* Initializes a bit-field whose type is a struct tag with no body here. */
struct s { struct x z : 3; } v = { 1 };
