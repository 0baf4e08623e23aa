// msgfilter: standard input to the message stream on standard output.
#include <unistd.h>

#include "msgfilter/msgfilter.h"

int main() { return msgfilter_run(STDIN_FILENO, STDOUT_FILENO); }
