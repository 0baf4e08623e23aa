// -E text and the -M dependency list.
#pragma once

void write_dependencies();
