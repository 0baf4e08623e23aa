/*
 * Includes a /proc file that can be opened but fails to read at offset 0.
 */
#include "/proc/self/mem"
x
