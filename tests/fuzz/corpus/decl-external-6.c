/* A static variable and a static function, both used by main. */
static int count;
static void helper(void) { }
int main(void) { helper(); return count; }
