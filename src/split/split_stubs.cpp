// Placeholder bodies until the splitting handlers land.
#include "app/form.h"

namespace tornavel {

// Reports a size of 0 for any path; every handler below ignores its arguments and has an empty
// body.
std::int32_t TForm1::ProbeFileSize(const std::string&) { return 0; }
void TForm1::AcceptFileToSplit(const std::string&) {}
void TForm1::SpeedButton1Click() {}
void TForm1::FilnamnEditKeyPress(char&) {}
void TForm1::StorlekComboBoxClick() {}
void TForm1::StorlekComboBoxKeyPress(char&) {}
void TForm1::SpinEdit1Change() {}
void TForm1::SpinEdit1KeyPress(char&) {}
void TForm1::Autodetect() {}
void TForm1::BitBtnSplitFileClick() {}
// Returns 1 for every piece number without opening any file.
int TForm1::OpenPieceFile(std::int32_t) { return 1; }
void TForm1::WipeDirectory(const std::string&) {}
void TForm1::WriteInfoFile(const std::string&, std::int32_t, std::int32_t) {}
void TForm1::WriteBatchFile(const std::string&, const std::string&, std::int32_t) {}

}  // namespace tornavel
