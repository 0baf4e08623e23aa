// The names of the rule classes.
#include "common/rule_info.h"

namespace nerak_rules {

const char* class_name(rule_class c) {
    switch (c) {
    case rule_class::portability: return "portability";
    case rule_class::style: return "style";
    default: return "bug";
    }
}

}  // namespace nerak_rules
