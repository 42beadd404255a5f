// A reading sent to the serial line, as the X and fiscal-memory reading pages show it: the library
// leaves the report's print image in IMPR.TXT in the current directory; the page breaks it into
// lines of ColunasImpressao columns in a read-only memo that the user can save.
#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbral {

// The display lines of a print image (bytes as read, cp1252): LF ends a line, even an empty one;
// ESC is dropped with the byte after it; any other byte (CR too) goes into the line, and a line
// that reaches ColunasImpressao characters ends there, so an LF right after such a line adds an
// empty one; a last line without LF is kept.
std::vector<std::string> QuebraRelatorio(std::string_view imagem);

// The report the last serial reading left (IMPR.TXT in the current directory, found without
// regard to case) as UTF-8 display lines; nullopt when the file cannot be opened.
std::optional<std::vector<std::string>> LeRelatorioSerial();

// The report's memo: typing and Delete change nothing; its pop-up menu item "Salvar" (Salvar1)
// writes the lines, CR LF after each, to a file chosen in the save dialog (extension "txt").
class MemoRelatorio : public QPlainTextEdit {
  Q_OBJECT

 public:
  // nomeSugerido: the name the save dialog offers ("LeituraMF"; empty for none).
  explicit MemoRelatorio(std::string nomeSugerido = {}, QWidget* parent = nullptr);

  void Mostra(const std::vector<std::string>& linhas);
  std::vector<std::string> Linhas() const;
  void Salvar1Click();

 private:
  std::string nomeSugerido_;
};

}  // namespace nimbral
