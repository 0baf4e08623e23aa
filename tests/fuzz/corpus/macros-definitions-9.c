/* A lone identifier that no directive here defines. */
x
