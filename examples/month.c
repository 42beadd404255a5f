/* A day's end and the month's files: the Z reduction, the RFD file of the day
 * (RFD_ConvertedaMFDData by the printer's date) and the month's Sintegra file, written to the file
 * named by the first argument (default SINTEGRA.TXT). The RFD file goes to [Sistema] PathRFD of
 * SARVO.INI (default: the RFD folder of the host program folder); Sintegra needs [ECF] UF there.
 * Prints the date of the Z; exits 1 at the first step that fails, printing the printer's error. */
#include <sarvo.h>
#include <stdio.h>
#include <string.h>

static int Falhou(const char* passo, int32_t resultado) {
  int32_t codigo = 0;
  char mensagem[SARVO_MAX_MENSAGEM + 1];
  Sarvo_RetornoImpressora(&codigo, mensagem);
  fprintf(stderr, "%s: result %d, error %d: %s\n", passo, (int)resultado, (int)codigo, mensagem);
  return 1;
}

#define PASSO(chamada)                                             \
  do {                                                             \
    int32_t resultado = (chamada);                                 \
    if (resultado != SARVO_OK) return Falhou(#chamada, resultado); \
  } while (0)

int main(int argc, char** argv) {
  const char* sintegra = argc > 1 ? argv[1] : "SINTEGRA.TXT";
  char data[6 + 1];
  char hora[6 + 1];
  char mes[3];
  char ano[5];

  /* A blank time: the library sets the printer's clock from the computer's when it may. */
  PASSO(Sarvo_ReducaoZ("", ""));
  PASSO(Sarvo_DataHoraReducao(data, hora));
  printf("Z on %.2s/%.2s/20%.2s\n", data, data + 2, data + 4);

  /* The RFD files of every Z of that day (dates ddmmyy). */
  PASSO(RFD_ConvertedaMFDData(data, data));

  /* The month's Sintegra file, without the optional 60D, 60I and 60R records (flags 0). */
  snprintf(mes, sizeof mes, "%.2s", data + 2);
  snprintf(ano, sizeof ano, "20%.2s", data + 4);
  PASSO(Sarvo_RelatorioSintegraMFD(0, sintegra, mes, ano, "MERCADO EXEMPLO LTDA", "RUA DAS FLORES",
                                   "100", "", "CENTRO", "SAO PAULO", "01001000", "1133334444", "",
                                   "JOSE DA SILVA"));
  printf("Sintegra %s\n", sintegra);
  return 0;
}
