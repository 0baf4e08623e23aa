#pragma argsused
#pragma notreached // why
#pragma pack(1) /* a
b */
#ident "v1"
x
