/* One fiscal coupon from a point-of-sale program: check the printer, open, sell two items, a
 * discount on the subtotal, pay in cash, close, then read the coupon's number (COO) and the grand
 * total. Prints "COO <number>" and "GT <cents>"; exits 1 at the first step that fails, printing
 * the printer's error. */
#include <sarvo.h>
#include <stdio.h>

/* Reports a step that did not give 1, with the last error as Sarvo_RetornoImpressora hands it. */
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

int main(void) {
  char coo[6 + 1];
  char grandeTotal[18 + 1];

  PASSO(Sarvo_VerificaImpressoraLigada());
  PASSO(Sarvo_AbreCupom(""));
  /* Amounts in cents; "FF" is the tax code of goods under tax substitution, "I" whole units. */
  PASSO(Sarvo_VendeItem("7891000100103", "ARROZ TIPO 1 5KG", "FF", "I", "2", 2, "2490", "", ""));
  PASSO(Sarvo_VendeItem("7891000200200", "CAFE 500G", "FF", "I", "1", 2, "1250", "", ""));
  PASSO(Sarvo_IniciaFechamentoCupom("D", "$", "230"));
  PASSO(Sarvo_EfetuaFormaPagamento("Dinheiro", "7000"));
  PASSO(Sarvo_TerminaFechamentoCupom("Obrigado, volte sempre"));
  PASSO(Sarvo_NumeroCupom(coo));
  PASSO(Sarvo_GrandeTotal(grandeTotal));
  printf("COO %s\nGT %s\n", coo, grandeTotal);
  return 0;
}
