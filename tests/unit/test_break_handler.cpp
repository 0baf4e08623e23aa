// Ctrl-C and Ctrl-\ set the polled flag instead of ending the process.
#include <csignal>
#include <gtest/gtest.h>

#include "pass1/driver/break_handler.h"

using namespace pass1;

TEST(BreakHandler, InterruptAndQuitOnlySetTheFlag) {
    install_break_handlers();
    for (int sig : {SIGINT, SIGQUIT}) {
        interrupted = 0;
        std::raise(sig);
        EXPECT_EQ(interrupted, 1) << sig;
    }
    interrupted = 0;
}
