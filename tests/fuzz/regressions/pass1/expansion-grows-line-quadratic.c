/* Each cat call repeats its first argument dozens of times, so nested calls make one line grow
   steeply. */
#define cat(a,b) a##a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a
#define id(x) x
cat(cat(id(cat(cat(cat(cat(id,y),y),y),y) cat(cat(cat(cat(id,y),y) cat(cat(id,y),y),y),y)) id(id(cat(cat(cat(cat(id,y),y),y) cat(cat(cat(id,y) cat(id,y),y),y),y) cat(cat(cat(cat(id,y),y),y),y) cat(cat(cat(cat(id,y),y) cat(cat(id,y),y) cat(cat(id,y),y) cat(cat(id,y),y),y),y))),y),y)
