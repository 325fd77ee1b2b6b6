// The open-file dialog's filter, from the classic "Description (*.X)|*.X|..."
// form to Qt's "Description (patterns);;...".
#pragma once

#include <QString>
#include <string>

namespace tornavel::qt {

// "*.*" becomes "*" (every file, with or without a dot); any other pattern
// matches in any letter case ("*.TVL" also finds "x.tvl"), since files copied
// from other systems often change case.
QString QtFileFilter(const std::string& classicFilter);

}  // namespace tornavel::qt
