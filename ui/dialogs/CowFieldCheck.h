// SPDX-License-Identifier: MIT
#pragma once

#include "state/CowInput.h"

namespace zkt {

class TextBox;

// The check a cow field of a dialog runs when it is left: an entry in range is rewritten
// in plain form, one out of range returns to `committed` (the state the dialog edits), and
// the parity the box then holds opens or closes the gain field `dg`. Only the dialog's
// texts change.
void CheckCowField(TextBox* box, CowField field, const CowStates& committed, TextBox* dg);

} // namespace zkt
