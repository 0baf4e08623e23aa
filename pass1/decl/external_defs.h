// External definitions: one call reads one external declaration.
#pragma once

void external_declaration();
