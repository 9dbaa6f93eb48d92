#pragma once
// Switching query mode. In query mode the Primary buffer holds the criteria rows that the user types; switching
// it off swaps the data rows back in, switching it on swaps the criteria rows in again. Operations that set up or
// dissolve the sharing of rows work on the data rows, so they hold query mode off while they run.

namespace rp {

struct RPInstance;

// Switches the instance's query mode on or off: 0 when it is in the asked mode afterwards, -1 when it cannot be
// switched. The mode-switch mark is set while the switch runs.
int rpSetQueryMode(RPInstance& instance, bool on);

// Holds query mode off for its lifetime and switches it on again at the end when it was on.
class RPQueryModeOff {
 public:
  explicit RPQueryModeOff(RPInstance& instance);
  RPQueryModeOff(const RPQueryModeOff&) = delete;
  RPQueryModeOff& operator=(const RPQueryModeOff&) = delete;
  ~RPQueryModeOff();

  // False when query mode was on and could not be switched off: the operation must not run.
  bool Ok() const { return ok_; }

 private:
  RPInstance& instance_;
  bool wasOn_ = false;
  bool ok_ = true;
};

}  // namespace rp
