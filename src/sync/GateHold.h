// Holds a Gate for a scope.
#ifndef REZIDIDAZI_SRC_SYNC_GATEHOLD_H
#define REZIDIDAZI_SRC_SYNC_GATEHOLD_H

#include <ReZididAzi/Gate.h>

namespace ReZididAzi {

class GateHold {
 public:
  explicit GateHold(Gate& gate) : mGate(gate) {
    mGate.Lock();
  }
  ~GateHold() {
    mGate.Unlock();
  }
  GateHold(const GateHold&) = delete;
  GateHold& operator=(const GateHold&) = delete;

 private:
  Gate& mGate;
};

}  // namespace ReZididAzi

#endif
