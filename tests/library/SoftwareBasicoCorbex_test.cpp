// The basic-software date and time picked out of a downloaded fiscal-memory reading, without a
// printer: where the section starts and ends, which columns give the values, which line wins.
#include "commands/SoftwareBasicoCorbex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A section line: version in columns 1-9, date 10-19, time 23-30.
std::string Gravacao(const std::string& data, const std::string& hora) {
  // The three blanks fill columns 20-22, so the time starts at column 23 only while the version
  // takes eight characters and the date ten.
  return "01.00.08 " + data + "   " + hora + "\r\n";
}

// The values come back as digits alone with a two-digit year: 15/03/2027 becomes 150327 and
// 18:05:59 becomes 180559. An empty text means that nothing was found.
TEST(DataHoraSoftwareDaLeitura, TakesTheSectionsLastLineBetweenItsStartAndItsEnd) {
  struct Case {
    const char* nome;
    std::string leitura;
    std::string data, hora;
  };
  // The accented letter is written as its single Latin-1 byte, the way the reading holds it, so
  // this source's own encoding does not matter.
  const std::string inicio = "SOFTWARE B\xC1SICO:\r\n";
  // Blank lines between two section lines neither end the section nor replace the value found.
  // MOEDA: ends the search even when it comes before the section. In the short line the date stops
  // at 02/01/20, before the year's last two digits, hence 0201 and no time.
  const Case cases[] = {
      {"one line", "LEITURA\r\n" + inicio + Gravacao("02/01/2026", "09:30:15") + "MOEDA: R$\r\n",
       "020126", "093015"},
      {"the last line wins",
       inicio + Gravacao("02/01/2026", "09:30:15") + "\r\n   \r\n" +
           Gravacao("15/03/2027", "18:05:59") + "MOEDA: R$\r\n",
       "150327", "180559"},
      {"start matched without blanks or case",
       "Software  B\xC1sico :\n" + Gravacao("31/12/2025", "23:59:58"), "311225", "235958"},
      {"lines after MOEDA: are not read",
       inicio + Gravacao("02/01/2026", "09:30:15") + "  MOEDA:\r\n" +
           Gravacao("15/03/2027", "18:05:59"),
       "020126", "093015"},
      {"a line starting MFD: ends the reading",
       inicio + Gravacao("02/01/2026", "09:30:15") + "MFD:123\r\n" +
           Gravacao("15/03/2027", "18:05:59"),
       "020126", "093015"},
      {"lines before the section are not read", Gravacao("15/03/2027", "18:05:59") + inicio, "",
       ""},
      {"no section", Gravacao("15/03/2027", "18:05:59") + "MOEDA: R$\r\n", "", ""},
      {"a short line gives what it holds", inicio + "01.00.08 02/01/20\r\n", "0201", ""},
      {"end of reading before the section",
       "MOEDA: R$\r\n" + inicio + Gravacao("02/01/2026", "09:30:15"), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nome);
    const sarvo::DataHoraSoftware achado = sarvo::DataHoraSoftwareDaLeitura(c.leitura);
    EXPECT_EQ(achado.data, c.data);
    EXPECT_EQ(achado.hora, c.hora);
  }
}

}  // namespace
