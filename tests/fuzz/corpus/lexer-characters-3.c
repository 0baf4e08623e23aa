/* Character constants with several characters, escapes and a wide prefix. */
long a = 'abcd';
long b = 'abcde';
int c = '\377', d = '\'', e = '\x41', f = L'g';
