/*
 * Draws one random number to decide whether an answer is spoiled and a second to choose evenly
 * between the two faults, under a lock because threads share the generator.
 */
#include "server/FaultInjector.hpp"

namespace lumo::shop {

FaultInjector::FaultInjector(double rate) : rate_(rate) {}

FaultInjector::Fault FaultInjector::next() {
  if (rate_ <= 0) return Fault::None;
  std::lock_guard lock(mutex_);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  if (share(random_) >= rate_) return Fault::None;
  return share(random_) < 0.5 ? Fault::Drop : Fault::Garble;
}

std::string FaultInjector::garble(const std::string& body) { return body.substr(0, body.size() / 2); }

}  // namespace lumo::shop
