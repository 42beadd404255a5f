// The main window: banner, the nine-group picture menu with its option list, the printer status
// box, the content panel where pages are embedded, the user log and the status bar. The menu's
// rules are in MenuQuadrel; this class shows them and runs what they return.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/main/MenuQuadrel.h"
#include "manager/main/Paginas.h"
#include "manager/pages/kit/PageWidget.h"
#include "manager/window/Janela.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace nimbral {

class Dialogos;
class PicShow;

class TfrmQuadrel : public QMainWindow, public Janela {
  Q_OBJECT

 public:
  using LocalizaPagina = std::function<FabricaPagina(std::string_view classe)>;

  // Builds the window and runs its creation steps (SARVO.INI in the program folder, group 1).
  // Installs itself as frmQuadrel.
  explicit TfrmQuadrel(Dialogos& dialogos, LocalizaPagina localiza = ProcuraPagina,
                       QWidget* parent = nullptr);
  ~TfrmQuadrel() override;

  // Janela
  void AdicionaRetorno(const std::string& linha) override;
  bool Pergunta(const std::string& texto, const std::string& titulo) override;
  Resposta PerguntaSimNaoCancelar(const std::string& texto, const std::string& titulo) override;
  void MostraErro(const std::string& texto, const std::string& titulo) override;
  void Informa(const std::string& texto) override;
  void Avisa(const std::string& texto, const std::string& titulo) override;
  bool SelecionaPasta(std::string& pasta, const std::string& titulo) override;
  bool SalvaArquivo(std::string& arquivo, const std::string& extensao,
                    const std::string& filtro) override;
  void IniciaOperacao() override;
  void TerminaOperacao() override;
  bool OperacaoEmAndamento() const override { return operacoes_ > 0; }
  std::string LePathRFD() const override;

  // SARVO.INI beside the program: Path and PathRFD still at "C:\" (or missing) become the program
  // folder. The program runs it before it loads the library, which reads them once as it loads;
  // false, with the file's name in erro, when the file cannot be written.
  static bool GravaPastasIniciais(std::string& erro);
  // [Sistema] PathRFD of SARVO.INI in the program folder, as UTF-8; the current directory when
  // the key is missing.
  static std::string PathRFDDoIni();

  const MenuQuadrel& Menu() const { return menu_; }
  // The page embedded now (nullptr when none).
  PageWidget* FormAtual() const { return formAtual_; }
  // What F12 would open now: the page's context, else the menu's (0: the contents).
  int ContextoAjudaAtual() const;
  // The user log's lines, as shown.
  std::vector<std::string> LinhasRetorno() const;
  // The [Sistema] TimeOutComandos value read at creation.
  const std::string& TimeOutComandos() const { return timeOutComandos_; }
  std::string PortaSelecionada;

  // The menu routes, as the user's clicks and keys reach them.
  void ClicaGrupo(int grupo);
  void ClicaItem(int item);
  void AcionaAjuda();
  void Salvar();
  void Limpar();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  // A close asked for while an operation runs (a page's reading or worker) asks whether to close
  // when it ends: Sim closes then, Não keeps the program running.
  void closeEvent(QCloseEvent* evento) override;

 private:
  void MontaTopo(QWidget* pai);
  QWidget* MontaMenu();
  QWidget* MontaCliente();
  void MontaBarraDeStatus();
  void FormCreate();

  bool CarregaImagem(QLabel* destino, const std::string& arquivo);
  bool AtualizaMenu(int grupo);
  void PreencheOpcoes();
  void LiberaPagina();
  void EscolheItem(int i);
  void ExecutaLancador(const ItemMenu& item);
  void ExecutaDireta(const OperacaoDireta& operacao);
  void MostraSubTitulo(const QString& legenda);
  void ReselecionaItem();
  bool TrataTecla(QKeyEvent* tecla);
  bool TeclaDaPagina(int codigo);
  bool SaiDaPagina();
  // User input to this window while an operation runs: dropped, except on a control the running
  // page keeps active (kAtivoDuranteOperacao).
  bool EntradaRecusada(QObject* objeto, QEvent* evento) const;

  Dialogos& dialogos_;
  LocalizaPagina localiza_;
  MenuQuadrel menu_;
  std::string timeOutComandos_;
  int operacoes_ = 0;
  bool fechaPendente_ = false;
  QPointer<PageWidget> formAtual_;
  bool formAtualVisivel_ = false;

  PicShow* fundoTopo_ = nullptr;
  std::array<QLabel*, 9> grupos_{};
  QLabel* tituloOperacao_ = nullptr;
  QListWidget* opcoes_ = nullptr;
  QGroupBox* statusImpressora_ = nullptr;
  QProgressBar* statusMFD_ = nullptr;
  QWidget* clienteDireita_ = nullptr;
  QWidget* tituloPagina_ = nullptr;
  QLabel* tituloSubMenu_ = nullptr;
  QLabel* iconeSubMenu_ = nullptr;
  QWidget* conteudo_ = nullptr;
  QScrollArea* rolagem_ = nullptr;
  QLabel* lblOcupado_ = nullptr;
  QListWidget* retornoUsuario_ = nullptr;
  QToolButton* btAjuda_ = nullptr;
  QPushButton* btSalvar_ = nullptr;
  QPushButton* btLimpar_ = nullptr;
  std::array<QLabel*, 3> painelStatus_{};
};

}  // namespace nimbral
