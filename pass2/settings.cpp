// Storage and defaults of pass2's run settings, and the name lists of -l.
// List items come from a record pool and their texts from the string pool of
// the global table; both live for the run.
#include "pass2/settings.h"

#include <cstring>

#include "common/pools.h"
#include "pass2/global_table.h"

namespace pass2 {

const char* config_file_name;
int diag_stream;
int diag_file;
const char* diag_file_name;
uint8_t diag_file_truncate;
uint8_t no_wrap;
int proto_stream;
const char* proto_file;
uint8_t proto_select;
uint8_t hide_warning_off;
uint8_t usage_checks_off;
uint8_t static_check_on;
name_list lib_names;
name_list lib_files;
int32_t module_count;
int input_handle;
volatile sig_atomic_t interrupted;

static void* free_name_items;

void add_name(name_list* list, const char* text) {
    for (name_item* p = list->head; p; p = p->next)
        if (std::strcmp(p->text, text) == 0) return;
    auto* item = static_cast<name_item*>(chunk_take(&free_name_items, sizeof(name_item), 64));
    item->text = save_string(text);
    item->next = nullptr;
    if (list->tail)
        list->tail->next = item;
    else
        list->head = item;
    list->tail = item;
}

void clear_names(name_list* list) {
    // The items go back to the pool for later names.
    while (name_item* p = list->head) {
        list->head = p->next;
        std::memcpy(p, &free_name_items, sizeof(void*));
        free_name_items = p;
    }
    list->tail = nullptr;
}

void reset_settings() {
    config_file_name = "";
    diag_stream = 2;
    diag_file = -1;
    diag_file_name = "";
    diag_file_truncate = 0;
    no_wrap = 0;
    proto_stream = -1;
    proto_file = nullptr;
    proto_select = proto_non_static;
    hide_warning_off = 0;
    usage_checks_off = 0;
    static_check_on = 0;
    lib_names = {nullptr, nullptr};
    lib_files = {nullptr, nullptr};
    free_name_items = nullptr;
    module_count = 0;
    input_handle = -1;
    interrupted = 0;
}

}  // namespace pass2
