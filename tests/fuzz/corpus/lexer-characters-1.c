/* Puts $, @ and a backquote between tokens, then inside a string and a character constant. */
int a $;
int b @;
int c `;
char *s = "$@`";
char t = '$';
