#pragma once
// The frame of the list benches: the reference shop with a category that holds the
// whole generated catalogue, the app headless against it, that category's list on show
// with its search texts folded; the measured work then runs on it at each size.
#include "bench/HeadlessPhone.hpp"

#include <functional>
#include <string>
#include <vector>

class ProductsListScreen;

namespace lumo::bench {

// One figure in milliseconds per measured step.
using ListWork = std::function<std::vector<double>(HeadlessPhone& phone, ProductsListScreen& list)>;

// Runs work at 10 000 and 100 000 products (or at the size given as the first argument)
// and prints "figure-SIZE: p99" on stdout, the p50 and longest on stderr; what names the
// steps in that line. Gives the program's exit status.
int runCatalogueListBench(int argc, char** argv, const std::string& program, const std::string& what,
                          const std::string& figure, const ListWork& work);

}  // namespace lumo::bench
