// External definitions: one call reads one external declaration.
#pragma once

namespace pass1 {

void external_declaration();

}  // namespace pass1
