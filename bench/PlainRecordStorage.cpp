// Linked into a benchmark in place of the record pool: the stored record and the answers
// take their memory from the process's general allocator (which the benchmark links), so
// that a start with that allocator can be measured beside one with the pool. Defining
// the pool's one entry point here keeps the pool's object file out of the link.
#include "platform/json/RecordPool.hpp"

boost::json::storage_ptr lumo::json::RecordPool::storage() { return {}; }
