int a é;
int b ;
int c ;

