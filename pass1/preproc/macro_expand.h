// Macro expansion and the predefined macros.
#pragma once

void define_special_macros();  // __LINE__, __DATE__, __FILE__, __TIME__
