// A reading sent to the serial line, as the X and fiscal-memory reading pages show it: the library
// leaves the report's print image in IMPR.TXT in the current directory and renders it, by the
// printer's own rules (escape sequences, code page, 48-column lines), into IMPR2.TXT beside it; the
// page shows that rendering in a read-only memo in a fixed-width font, which the user can save.
#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbral {

// The display lines of a rendered report (its lines as UTF-8): the printer ends a line that fills
// its width (48 columns, 57 condensed) by itself, and the line feed after it ends no second line
// on paper, so the empty line the rendering writes for that line feed is left out.
std::vector<std::string> LinhasDoRelatorio(const std::vector<std::string>& renderizadas);

// The report the last serial reading left (IMPR2.TXT in the current directory, found without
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
