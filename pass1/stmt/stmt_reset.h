// Every module of the statement layer back to its start, in one call.
#pragma once

namespace pass1 {

void reset_statements();

}  // namespace pass1
