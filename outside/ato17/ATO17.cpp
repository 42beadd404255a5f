// libATO17.so: the memory file's records turned into ATO COTEPE 17/04 lines, through the record
// layouts and tape rules the library itself writes its RFD file with. No state of its own, so
// calls from several threads are independent. The memory file is mapped, not read; a large output
// is sorted in runs set aside in files beside the destination (removed when it is written), so
// what a generation holds is the file and a bounded rest.
#include "outside/ato17/ATO17.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "outside/memory/BinaryMemory.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/MappedFile.h"
#include "records/FitaRFD.h"
#include "records/LinhasOrdenadas.h"
#include "records/RegistroArmazenado.h"
#include "records/RegistrosMemoriaFiscal.h"
#include "records/RegistrosRFD.h"
#include "records/RenderizaImpressao.h"
#include "records/Texto.h"

namespace {

constexpr std::string_view kGeneratorVersion = "01.00.00";
constexpr std::string_view kLayoutVersion = "AC1704 01.00.00";

// One record line of the memory file, read in place: a field is unescaped when it is asked for,
// so the file is held once however big it is.
struct MemoryRecord {
  std::string_view line;
  std::uint32_t version = outside::kMemoryFileVersion;

  std::string_view Code() const { return outside::RawRecordField(line, 0); }
};

std::string Field(const MemoryRecord& record, std::size_t index) {
  return outside::RecordField(record.line, index, record.version);
}

long Number(std::string_view text) {
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  return std::stol(std::string(text));
}

bool IsDate(std::string_view text) {
  if (text.size() != 8 || Number(text) < 0) return false;
  int month = std::stoi(std::string(text.substr(4, 2))),
      day = std::stoi(std::string(text.substr(6)));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

struct Request {
  char kind;  // 'D' or 'M' dates, 'C' Z numbers
  std::string first, last;
  std::string user;
  std::string fileType;  // TDM, MF or MFD
};

// A Z of the fiscal memory with its partial totalizers and the documents of the detail memory
// that belong to it (COO after the previous Z's up to its own).
struct Reduction {
  const MemoryRecord* z = nullptr;
  std::vector<const MemoryRecord*> totalizers, documents;
  std::string movement;  // yyyymmdd: as its printed Z says, else as the Z record keeps it
  // Each document's print image as the tape rules read it, rendered on first use, once: the
  // readability check, the Z's movement and the tape share it.
  mutable std::vector<std::optional<sarvo::ImpressaoRenderizada>> rendered;
};

const sarvo::ImpressaoRenderizada& Rendered(const Reduction& reduction, std::size_t document) {
  if (reduction.rendered.size() != reduction.documents.size()) {
    reduction.rendered.assign(reduction.documents.size(), std::nullopt);
  }
  std::optional<sarvo::ImpressaoRenderizada>& rendered = reduction.rendered[document];
  if (!rendered) {
    rendered = sarvo::RenderizaImagem(Field(*reduction.documents[document], 5), false, nullptr);
  }
  return *rendered;
}

// What the memory file holds, by record code; Zs in file order, each record grouped once.
struct Memory {
  std::vector<MemoryRecord> records, documents;
  const MemoryRecord *ecf = nullptr, *user = nullptr, *counters = nullptr, *gtCoding = nullptr,
                     *currency = nullptr, *mfd = nullptr;
  std::vector<const MemoryRecord*> software, interventions, tapePrints;
  std::vector<Reduction> reductions;
  bool documentsKept = true;  // version 1 turned the images' line breaks into blanks
  std::string unreadable;     // why a Z or a document cannot be read, naming it; empty when all can
};

// The records kept once (the last one counts) and those kept in order, by code.
void Keep(Memory& memory, const MemoryRecord& record) {
  static const std::pair<const char*, const MemoryRecord * Memory::*> kOnce[] = {
      {"ECF", &Memory::ecf},      {"USU", &Memory::user},     {"CNT", &Memory::counters},
      {"GTC", &Memory::gtCoding}, {"MOE", &Memory::currency}, {"MFD", &Memory::mfd}};
  static const std::pair<const char*, std::vector<const MemoryRecord*> Memory::*> kInOrder[] = {
      {"SWB", &Memory::software}, {"INT", &Memory::interventions}, {"FTD", &Memory::tapePrints}};
  for (const auto& [code, member] : kOnce) {
    if (record.Code() == code) memory.*member = &record;
  }
  for (const auto& [code, member] : kInOrder) {
    if (record.Code() == code) (memory.*member).push_back(&record);
  }
}

// A field a record copies into its fixed-width digits: digits only, and no more of them than the
// record field holds (a longer one would be cut, or filled with nines, in the file).
struct DigitField {
  std::size_t index, width;
  const char* name;
};

// Why a field of the list is not digits that fit, naming it; empty when all are.
std::string UnfitField(const MemoryRecord& record, std::initializer_list<DigitField> fields) {
  for (const DigitField& field : fields) {
    const std::string value = Field(record, field.index);
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
      return std::string(field.name) + " \"" + value + "\" n\xE3o num\xE9rico";
    }
    if (value.size() > field.width) {
      return std::string(field.name) + " \"" + value + "\" maior que " +
             std::to_string(field.width) + " d\xEDgitos";
    }
  }
  return "";
}

bool IsTimeOfDay(std::string_view text) {
  if (text.size() != 6 || Number(text) < 0) return false;
  const int hour = std::stoi(std::string(text.substr(0, 2))),
            minute = std::stoi(std::string(text.substr(2, 2))),
            second = std::stoi(std::string(text.substr(4)));
  return hour <= 23 && minute <= 59 && second <= 59;
}

// Why a Z record is no Z, or empty: its CRZ and COO are numbers past the previous Z's, its
// movement and emission dates dates, its time a time of day, and every number it hands to E12
// fits its field. A garbage Z would take documents of the next one.
std::string UnreadableZ(const MemoryRecord& z, const Memory& memory) {
  const long crz = Number(Field(z, 1)), coo = Number(Field(z, 2));
  const MemoryRecord* previous = memory.reductions.empty() ? nullptr : memory.reductions.back().z;
  std::string why;
  if (crz < 0) {
    why = "CRZ n\xE3o num\xE9rico";
  } else if (coo < 0) {
    why = "COO n\xE3o num\xE9rico";
  } else if (!IsDate(Field(z, 4))) {
    why = "data de movimento inv\xE1lida";
  } else if (!IsDate(Field(z, 5))) {
    why = "data de emiss\xE3o inv\xE1lida";
  } else if (!IsTimeOfDay(Field(z, 6))) {
    why = "hora de emiss\xE3o \"" + Field(z, 6) + "\" inv\xE1lida";
  } else if (why = UnfitField(
                 z, {{1, 6, "CRZ"}, {2, 6, "COO"}, {3, 6, "CRO"}, {7, 14, "venda bruta"}});
             !why.empty()) {
  } else if (previous &&
             (crz <= Number(Field(*previous, 1)) || coo <= Number(Field(*previous, 2)))) {
    why = "CRZ ou COO n\xE3o posterior ao da Z anterior";
  } else {
    return "";
  }
  return "Registro de Redu\xE7\xE3o Z ileg\xEDvel na mem\xF3ria fiscal (CRZ \"" + Field(z, 1) +
         "\", COO \"" + Field(z, 2) + "\"): " + why;
}

// Why a partial totalizer of a Z cannot go into its E13, naming the Z; empty when it can.
std::string UnreadableTotalizer(const MemoryRecord& totalizer) {
  const std::string why = UnfitField(totalizer, {{1, 6, "CRZ"}, {3, 13, "valor"}});
  if (why.empty()) return "";
  return "Totalizador parcial ileg\xEDvel na mem\xF3ria fiscal (Z \"" + Field(totalizer, 1) +
         "\", totalizador \"" + Field(totalizer, 2) + "\"): " + why;
}

// Why the counters at the reading cannot go into E11; empty when they can.
std::string UnreadableCounters(const MemoryRecord& counters) {
  const std::string why = UnfitField(counters, {{1, 6, "CRZ"},
                                                {2, 6, "CRO"},
                                                {3, 6, "COO"},
                                                {4, 6, "GNF"},
                                                {5, 6, "CCF"},
                                                {6, 6, "GRG"},
                                                {7, 6, "CFD"},
                                                {8, 18, "GT"},
                                                {9, 8, "data"},
                                                {10, 6, "hora"}});
  if (why.empty()) return "";
  return "Contadores ileg\xEDveis na mem\xF3ria fiscal: " + why;
}

void GroupFiscalMemory(Memory& memory) {
  std::unordered_map<std::string, std::size_t> byCrz;
  std::vector<const MemoryRecord*> totalizers;
  for (const MemoryRecord& record : memory.records) {
    const std::string_view code = record.Code();
    if (code == "Z") {
      if (memory.unreadable.empty()) memory.unreadable = UnreadableZ(record, memory);
      byCrz.emplace(Field(record, 1), memory.reductions.size());
      memory.reductions.push_back({&record, {}, {}, Field(record, 4)});
    } else if (code == "TP") {
      totalizers.push_back(&record);
    } else {
      Keep(memory, record);
    }
  }
  if (memory.unreadable.empty() && memory.counters) {
    memory.unreadable = UnreadableCounters(*memory.counters);
  }
  for (const MemoryRecord* totalizer : totalizers) {
    if (memory.unreadable.empty()) memory.unreadable = UnreadableTotalizer(*totalizer);
    auto found = byCrz.find(Field(*totalizer, 1));
    if (found != byCrz.end()) memory.reductions[found->second].totalizers.push_back(totalizer);
  }
}

// Each document goes to the first Z (by COO) whose COO is not below its own. A document whose COO
// is no number belongs to no Z: the file cannot be read.
void GroupDocuments(Memory& memory) {
  std::vector<std::pair<long, std::size_t>> byCoo;
  for (std::size_t i = 0; i < memory.reductions.size(); ++i) {
    byCoo.emplace_back(Number(Field(*memory.reductions[i].z, 2)), i);
  }
  std::sort(byCoo.begin(), byCoo.end());
  std::string lastCoo = "nenhum";
  for (const MemoryRecord& document : memory.documents) {
    long coo = Number(Field(document, 1));
    if (coo < 0) {
      if (memory.unreadable.empty()) {
        memory.unreadable = "Documento ileg\xEDvel na mem\xF3ria de fita-detalhe: COO \"" +
                            Field(document, 1) + "\" n\xE3o num\xE9rico (ap\xF3s o COO " + lastCoo +
                            ")";
      }
      continue;
    }
    lastCoo = Field(document, 1);
    auto z = std::lower_bound(byCoo.begin(), byCoo.end(), std::make_pair(coo, std::size_t{0}));
    if (z != byCoo.end()) memory.reductions[z->second].documents.push_back(&document);
  }
}

// A printed line is far shorter: a longer one is no print.
constexpr std::size_t kLongestLine = 1024;

// The printer's kinds of document in issue that are never a Z: a fiscal coupon, a non-fiscal
// receipt, a linked receipt, a managerial report.
constexpr std::string_view kCupomFiscal = "3";

bool NeverAZ(std::string_view kind) {
  return kind == "3" || kind == "4" || kind == "5" || kind == "15";
}

// Why the tape rules cannot read a document of the Z from its print image, or empty: no line of
// absurd length, and rendered as the tape, one COO line naming the document's own COO, a footer
// after it (but for a coupon cut before its footer, which the tape rules drop with its items), and
// a Z title only in the Z's own print (its COO, and a kind that may be a Z).
std::string UnreadableImage(const Reduction& reduction, std::size_t document, long coo,
                            bool mayBeTheZ, bool mayBeCut) {
  const std::string image = Field(*reduction.documents[document], 5);
  if (image.empty()) return "imagem de impress\xE3o vazia";
  for (std::size_t start = 0; start < image.size();) {
    std::size_t end = std::min(image.find('\n', start), image.size());
    if (end - start > kLongestLine) {
      return "linha de " + std::to_string(end - start) + " bytes na imagem de impress\xE3o";
    }
    start = end + 1;
  }
  const std::string& tape = Rendered(reduction, document).texto;
  int cooLines = 0;
  bool own = false, footer = false;
  for (std::string_view line : sarvo::LinhasDoTexto(tape)) {
    if (line.size() >= 48 && line.substr(38, 4) == "COO:") {
      ++cooLines;
      own = own || Number(line.substr(42, 6)) == coo;
    }
    if (cooLines > 0 && line.starts_with("FAB:")) footer = true;
    if (!mayBeTheZ && sarvo::ContemTexto(line, "REDU\xC7\xC3O  Z")) {
      return "t\xEDtulo de Redu\xE7\xE3o Z fora da impress\xE3o da Z";
    }
  }
  if (cooLines != 1 || !own) return "sem a linha do seu COO na imagem de impress\xE3o";
  if (!footer && !mayBeCut) return "sem o rodap\xE9 na imagem de impress\xE3o";
  return "";
}

// The print images of the Z's documents in order, as the text of a downloaded detail tape: the
// documents' own renders one after the other, unless one of them leaves the printer mid-line or
// mid-sequence, when the images are rendered together.
std::string TapeText(const Reduction& reduction) {
  std::string tape;
  for (std::size_t i = 0; i < reduction.documents.size(); ++i) {
    const sarvo::ImpressaoRenderizada& rendered = Rendered(reduction, i);
    if (!rendered.emRepouso) {
      std::string images;
      for (const MemoryRecord* document : reduction.documents) images += Field(*document, 5);
      return sarvo::RenderizaImagem(images, false, nullptr).texto;
    }
    tape += rendered.texto;
  }
  return tape;
}

// Why a document of the Z cannot be read, naming the Z and the COO; empty when every one can.
std::string UnreadableDocuments(const Reduction& reduction) {
  const long zCoo = Number(Field(*reduction.z, 2));
  for (std::size_t i = 0; i < reduction.documents.size(); ++i) {
    const MemoryRecord* document = reduction.documents[i];
    const long coo = Number(Field(*document, 1));
    const bool mayBeTheZ = coo == zCoo && !NeverAZ(Field(*document, 2));
    const std::string why =
        UnreadableImage(reduction, i, coo, mayBeTheZ, Field(*document, 2) == kCupomFiscal);
    if (!why.empty()) {
      return "Documento ileg\xEDvel na mem\xF3ria de fita-detalhe (Z " + Field(*reduction.z, 1) +
             ", COO " + Field(*document, 1) + "): " + why;
    }
  }
  return "";
}

// A Z closed after midnight keeps the day it closed in its record; the day its movement belongs
// to is the one its print gives, read by the tape rules' first pass.
void MovementFromPrintedZ(Reduction& reduction) {
  const std::string& coo = Field(*reduction.z, 2);
  for (std::size_t i = 0; i < reduction.documents.size(); ++i) {
    if (Field(*reduction.documents[i], 1) != coo) continue;
    const std::string& text = Rendered(reduction, i).texto;
    sarvo::ConversaoRFD c;
    sarvo::ArmazemDocumentoMemoria store;
    sarvo::FitaRFD(c, store, Field(*reduction.z, 1), {})
        .PrimeiraPassagem(sarvo::LinhasDoTexto(text));
    if (!c.DataMovimentoRFD.empty()) reduction.movement = c.DataMovimentoRFD;
    return;
  }
}

// The memory's records as views into the file's bytes, which must outlive it.
Memory ReadMemory(const outside::MemoryFileView& file) {
  Memory memory;
  outside::EachRecordLine(file.fiscal, [&](std::string_view line) {
    memory.records.push_back({line, file.version});
  });
  memory.documentsKept = file.version >= 2;
  if (memory.documentsKept) {
    outside::EachRecordLine(file.detail, [&](std::string_view line) {
      const MemoryRecord record{line, file.version};
      if (record.Code() == "DOC") memory.documents.push_back(record);
    });
  }
  GroupFiscalMemory(memory);
  GroupDocuments(memory);
  for (Reduction& reduction : memory.reductions) MovementFromPrintedZ(reduction);
  return memory;
}

bool InRange(const Request& request, const Reduction& reduction) {
  if (request.kind == 'C') {
    long crz = Number(Field(*reduction.z, 1));
    return crz >= Number(request.first) && crz <= Number(request.last);
  }
  return reduction.movement >= request.first && reduction.movement <= request.last;
}

// The documents of one Z through the tape rules, as the library's conversion of that Z reads its
// downloaded tape: the E14 to E21 of its documents and, from the Z's own print, its E12, E13, E16,
// E17 and E18. The conversion's state is left in c (user name, address and grand total of E02).
class TapeOfZ {
 public:
  // user: the user order every record of the Z carries.
  TapeOfZ(sarvo::ConversaoRFD& c, std::vector<std::string>& lines, std::string user)
      : c_(c), lines_(lines), user_(std::move(user)) {}

  // False when the tape held no complete print of the Z.
  bool Convert(const Reduction& reduction) {
    const std::string text = TapeText(reduction);
    const std::vector<std::string_view> tapeLines = sarvo::LinhasDoTexto(text);

    sarvo::IniciaConversaoRFD(c_);
    c_.cabecalho = sarvo::RegistroRFD{};
    c_.cabecalho.usuario = user_;
    sarvo::ArmazemDocumentoMemoria store;
    store_ = &store;
    sarvo::FitaRFD fita(c_, store, Field(*reduction.z, 1),
                        {false, "", "", nullptr, nullptr, [this] {
                           WriteDocument();
                           return true;
                         }});
    fita.PrimeiraPassagem(tapeLines);
    fita.tabela.PrimeiroTotalizador();
    fita.SegundaPassagem(tapeLines);
    store_ = nullptr;
    return fita.ReducaoCompleta();
  }

 private:
  template <class R>
  void Each(int type, R& image) {
    for (int i = 0, n = store_->Conta(type); i < n; ++i) {
      store_->Le(c_.imagens, type, i);
      lines_.push_back(sarvo::LinhaRFD(image));
    }
  }

  void WriteDocument() {
    sarvo::ImagensRFD& im = c_.imagens;
    Each(sarvo::kTipoE12, im.e12);
    Each(sarvo::kTipoE13, im.e13);
    bool couponCancelled = false;
    if (store_->Conta(sarvo::kTipoE14) > 0) {
      store_->Le(im, sarvo::kTipoE14, 0);
      couponCancelled = im.e14.cancelado == "S";
      lines_.push_back(sarvo::LinhaRFD(im.e14));
    }
    for (int i = 0, n = store_->Conta(sarvo::kTipoE15); i < n; ++i) {
      store_->Le(im, sarvo::kTipoE15, i);
      sarvo::ItemComoEscrito(im.e15, couponCancelled);
      lines_.push_back(sarvo::LinhaRFD(im.e15));
    }
    Each(sarvo::kTipoE21, im.e21);
    Each(sarvo::kTipoE16, im.e16);
    Each(sarvo::kTipoE17, im.e17);
    Each(sarvo::kTipoE18, im.e18);
  }

  sarvo::ConversaoRFD& c_;
  std::vector<std::string>& lines_;
  std::string user_;
  sarvo::ArmazemDocumento* store_ = nullptr;
};

// The printer's current user order, as its fiscal memory keeps it; the caller's text when the
// memory holds none.
std::string UserOrder(const Memory& memory, const std::string& caller) {
  const std::string order = memory.user ? Field(*memory.user, 3) : std::string();
  const bool digits = !order.empty() && std::all_of(order.begin(), order.end(),
                                                    [](char c) { return c >= '0' && c <= '9'; });
  return digits ? order : caller;
}

class Writer {
 public:
  Writer(const Memory& memory, const Request& request) : memory_(memory), request_(request) {
    // Serial, MF letter and model open every record after its code.
    header_.serie = Field(Ecf(), 1);
    header_.letraMF = Field(Ecf(), 2);
    header_.modelo = Field(Ecf(), 5);
    header_.usuario = UserOrder(memory, request.user);
  }

  // ATO17_OK, ATO17_SEM_DOCUMENTOS when documents of the range were left out (a version-1 file
  // keeps no print image), or a failure with nothing to write and why in message.
  int Lines(sarvo::LinhasOrdenadas& lines, std::string& message) {
    std::vector<const Reduction*> chosen;
    for (const Reduction& reduction : memory_.reductions) {
      if (InRange(request_, reduction)) chosen.push_back(&reduction);
    }
    if (chosen.empty()) {
      message = "Data solicitada inexistente: nenhuma Redu\xE7\xE3o Z no intervalo";
      return ATO17_SEM_REDUCAO;
    }
    sarvo::ConversaoRFD tape;
    bool documents = false;
    // Each Z checked and converted in turn, its renders dropped after it: the lines of a failed
    // run are never written.
    for (const Reduction* reduction : chosen) {
      if (memory_.documentsKept) {
        message = UnreadableDocuments(*reduction);
        if (!message.empty()) return ATO17_ERRO_DOCUMENTO;
      }
      if (memory_.documentsKept && !reduction->documents.empty()) {
        documents = true;
        std::vector<std::string> converted;
        const bool printed = TapeOfZ(tape, converted, header_.usuario).Convert(*reduction);
        std::vector<std::optional<sarvo::ImpressaoRenderizada>>().swap(reduction->rendered);
        for (std::string& line : converted) {
          // A Z without its whole print on the tape keeps the fiscal memory's E12 and E13.
          if (printed || !(line.starts_with("E12") || line.starts_with("E13"))) {
            lines.Adiciona(line);
          }
        }
        if (printed) continue;
      }
      lines.Adiciona(sarvo::LinhaRFD(E12(*reduction)));
      for (const MemoryRecord* totalizer : reduction->totalizers) {
        lines.Adiciona(sarvo::LinhaRFD(E13(*totalizer)));
      }
    }
    const sarvo::RegistroE02 user = E02(documents ? &tape.imagens.e02 : nullptr);
    lines.Adiciona(E01(chosen, user.cnpj));
    lines.Adiciona(sarvo::LinhaRFD(user));
    FiscalMemoryLines(user.cnpj, lines);
    return memory_.documentsKept || request_.fileType == "MF" ? ATO17_OK : ATO17_SEM_DOCUMENTOS;
  }

 private:
  const MemoryRecord& Ecf() const { return Or(memory_.ecf); }
  static const MemoryRecord& Or(const MemoryRecord* record) {
    static const MemoryRecord none;
    return record ? *record : none;
  }

  std::string E01(const std::vector<const Reduction*>& chosen, const std::string& cnpj) const {
    const MemoryRecord& ecf = Ecf();
    sarvo::RegistroE01 e01;
    sarvo::CopiaCabecalhoRFD(e01, header_);
    e01.codigo = "E01";
    e01.tipoECF = Field(ecf, 3);
    e01.marca = Field(ecf, 4);
    e01.modeloECF = Field(ecf, 5);
    e01.versaoSB = Field(ecf, 6);
    // The date and time of the latest basic software, as the fiscal-memory report's last line.
    const MemoryRecord* software = memory_.software.empty() ? nullptr : memory_.software.back();
    e01.dataSB = software ? Field(*software, 2) : Field(ecf, 7);
    e01.horaSB = software ? Field(*software, 3) : Field(ecf, 8);
    e01.numeroECF = Field(ecf, 9);
    e01.cnpj = cnpj;
    e01.tipoArquivo = request_.fileType;
    e01.crzInicial = Field(*chosen.front()->z, 1);
    e01.crzFinal = Field(*chosen.back()->z, 1);
    e01.dataInicial = chosen.front()->movement;
    e01.dataFinal = chosen.back()->movement;
    if (request_.kind != 'C') {
      e01.dataInicial = request_.first;
      e01.dataFinal = request_.last;
    }
    e01.versaoGerador = kGeneratorVersion;
    e01.versaoLeiaute = kLayoutVersion;
    return sarvo::LinhaRFD(e01);
  }

  // The user as the fiscal memory keeps it; name, address and grand total from the tape of the
  // last Z converted, as its own conversion takes them, else the grand total of the memory.
  sarvo::RegistroE02 E02(const sarvo::RegistroE02* fromTape) const {
    const MemoryRecord& user = Or(memory_.user);
    sarvo::RegistroE02 e02;
    sarvo::CopiaCabecalhoRFD(e02, header_);
    e02.codigo = "E02";
    e02.cnpj = sarvo::SomenteDigitos(Field(user, 1)).substr(0, 14);
    e02.ie = sarvo::InscricaoEstadualE02(Field(user, 2));
    e02.usuario = Field(user, 3);
    e02.cro = Field(user, 4);
    e02.gt = Field(user, 5);
    e02.data = Field(user, 6);
    e02.hora = Field(user, 7);
    if (fromTape) {
      e02.nome = fromTape->nome;
      e02.endereco = fromTape->endereco;
      if (!fromTape->gt.empty()) e02.gt = fromTape->gt;
    }
    return e02;
  }

  // E05 to E11: the sections of the fiscal memory and the counters at the reading.
  void FiscalMemoryLines(const std::string& cnpj, sarvo::LinhasOrdenadas& lines) const {
    if (const MemoryRecord* gt = memory_.gtCoding) {
      lines.Adiciona(sarvo::LinhaRFD(sarvo::RegistroCodificacaoGT(header_, cnpj, Field(*gt, 1),
                                                                  Field(*gt, 2), Field(*gt, 3))));
    }
    if (const MemoryRecord* currency = memory_.currency) {
      lines.Adiciona(sarvo::LinhaRFD(sarvo::RegistroMoeda(
          header_, cnpj, Field(*currency, 2), Field(*currency, 3), Field(*currency, 1))));
    }
    for (const MemoryRecord* software : memory_.software) {
      lines.Adiciona(sarvo::LinhaRFD(
          sarvo::RegistroSoftwareBasico(header_, Field(*software, 1), Field(*software, 2))));
    }
    if (const MemoryRecord* mfd = memory_.mfd) {
      lines.Adiciona(sarvo::LinhaRFD(sarvo::RegistroMFD(header_, cnpj, Field(*mfd, 1))));
    }
    for (const MemoryRecord* intervention : memory_.interventions) {
      lines.Adiciona(sarvo::LinhaRFD(
          sarvo::RegistroIntervencao(header_, Field(*intervention, 1), Field(*intervention, 2),
                                     Field(*intervention, 3), Field(*intervention, 4) == "S")));
    }
    for (const MemoryRecord* print : memory_.tapePrints) {
      lines.Adiciona(sarvo::LinhaRFD(
          sarvo::RegistroFitaDetalhe(header_, Field(*print, 1), Field(*print, 2), Field(*print, 3),
                                     Field(*print, 4), Field(*print, 5))));
    }
    if (const MemoryRecord* c = memory_.counters) {
      std::array<std::string, sarvo::kValoresE11> values;
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = Field(*c, i + 1);
      lines.Adiciona(sarvo::LinhaE11(header_, sarvo::ContadoresE11(values)));
    }
  }

  sarvo::RegistroE12 E12(const Reduction& reduction) const {
    const MemoryRecord& z = *reduction.z;
    sarvo::RegistroE12 e12;
    sarvo::CopiaCabecalhoRFD(e12, header_);
    e12.codigo = "E12";
    e12.crz = Field(z, 1);
    e12.coo = Field(z, 2);
    e12.cro = Field(z, 3);
    e12.dataMovimento = reduction.movement;
    e12.dataEmissao = Field(z, 5);
    e12.horaEmissao = Field(z, 6);
    e12.vendaBruta = Field(z, 7);
    e12.descontoISSQN = "N";
    return e12;
  }

  sarvo::RegistroE13 E13(const MemoryRecord& totalizer) const {
    sarvo::RegistroE13 e13;
    sarvo::CopiaCabecalhoRFD(e13, header_);
    e13.codigo = "E13";
    e13.crz = Field(totalizer, 1);
    e13.totalizador = Field(totalizer, 2);
    e13.valor = Field(totalizer, 3);
    return e13;
  }

  const Memory& memory_;
  const Request& request_;
  sarvo::RegistroRFD header_;
};

// Record number of a line: "E12" gives 12.
int RecordNumber(std::string_view line) {
  auto digit = [&](std::size_t i) { return i < line.size() && line[i] >= '0' && line[i] <= '9'; };
  return digit(1) && digit(2) ? (line[1] - '0') * 10 + (line[2] - '0') : 0;
}

bool TypeKeeps(const std::string& fileType, int record) {
  if (fileType == "MFD") return record < 3 || record > 11;
  if (fileType == "MF") return record >= 1 && record <= 13;
  return true;
}

// Writes the file: in the order of the library's RFD file, every line kept (a record a document
// holds twice is written twice), type filter, CR LF.
bool WriteFile(const std::string& path, sarvo::LinhasOrdenadas& lines,
               const std::string& fileType) {
  return outside::WriteWholeFile(path, [&](std::ostream& out) {
    const bool written = lines.Grava(
        out, [&](std::string_view line) { return TypeKeeps(fileType, RecordNumber(line)); });
    if (!written) out.setstate(std::ios::badbit);
  });
}

int CheckRequest(Request& request) {
  request.kind = platform::UpperCp1252(request.kind);
  request.fileType = platform::UpperCp1252(request.fileType);
  if (request.kind != 'D' && request.kind != 'M' && request.kind != 'C') return ATO17_ERRO_TIPO;
  if (request.fileType != "TDM" && request.fileType != "MF" && request.fileType != "MFD") {
    return ATO17_ERRO_TIPO;
  }
  if (request.kind == 'C') {
    if (Number(request.first) < 0 || Number(request.last) < 0 ||
        Number(request.first) > Number(request.last)) {
      return ATO17_ERRO_INTERVALO;
    }
  } else if (!IsDate(request.first) || !IsDate(request.last) || request.first > request.last) {
    return ATO17_ERRO_INTERVALO;
  }
  return ATO17_OK;
}

std::string Text(const char* text) {
  return text ? text : "";
}

// The message of the thread's last generation.
thread_local std::string lastMessage;

int Generate(const char* memoria, const char* destino, const char* inicio, const char* fim,
             char tipo, const char* texto, const char* tipoArquivo) {
  if (!memoria || !*memoria || !destino || !*destino) return ATO17_ERRO_ARGUMENTO;
  Request request{tipo, Text(inicio), Text(fim), Text(texto), Text(tipoArquivo)};
  if (int code = CheckRequest(request); code != ATO17_OK) return code;
  // The lines go in sorted runs beside the destination, so the file is the most held.
  const std::string destination = platform::NativePath(destino);
  sarvo::LinhasOrdenadas lines(destination);
  int result = ATO17_OK;
  {
    // The file mapped, and the records that view it, let go before writing.
    const platform::MappedFile bytes(platform::NativePath(memoria));
    if (!bytes.Opened()) return ATO17_ERRO_MEMORIA;
    outside::MemoryFileView file;
    switch (outside::DecodeMemoryFile(bytes.Text(), &file)) {
      case outside::MemoryFileState::Foreign:
        return ATO17_ERRO_ESTRANHO;
      case outside::MemoryFileState::Incomplete:
        return ATO17_ERRO_INCOMPLETO;
      case outside::MemoryFileState::Whole:
        break;
    }
    const Memory memory = ReadMemory(file);
    if (!memory.unreadable.empty()) {
      lastMessage = memory.unreadable;
      return ATO17_ERRO_DOCUMENTO;
    }
    result = Writer(memory, request).Lines(lines, lastMessage);
    if (result != ATO17_OK && result != ATO17_SEM_DOCUMENTOS) return result;
  }
  if (!WriteFile(destination, lines, request.fileType)) {
    return ATO17_ERRO_DESTINO;
  }
  return result;
}

// The message a result gives when the generation left none of its own.
const char* ResultMessage(int result) {
  switch (result) {
    case ATO17_ERRO_ARGUMENTO:
      return "Arquivo de mem\xF3ria ou de destino n\xE3o informado";
    case ATO17_ERRO_MEMORIA:
      return "Arquivo de mem\xF3ria n\xE3o encontrado ou ileg\xEDvel";
    case ATO17_ERRO_ESTRANHO:
      return "O arquivo n\xE3o \xE9 um arquivo de mem\xF3ria";
    case ATO17_ERRO_INCOMPLETO:
      return "Arquivo de mem\xF3ria incompleto ou danificado";
    case ATO17_ERRO_INTERVALO:
      return "Intervalo inv\xE1lido";
    case ATO17_ERRO_TIPO:
      return "Tipo de intervalo ou de arquivo inv\xE1lido";
    case ATO17_ERRO_DESTINO:
      return "N\xE3o foi poss\xEDvel gravar o arquivo de destino";
    default:
      return "";
  }
}

}  // namespace

int DLLATO17GeraArquivo(const char* memoria, const char* destino, const char* inicio,
                        const char* fim, char tipo, const char* texto, const char* tipoArquivo) {
  lastMessage.clear();
  const int result = Generate(memoria, destino, inicio, fim, tipo, texto, tipoArquivo);
  if (lastMessage.empty() && result != ATO17_OK) lastMessage = ResultMessage(result);
  return result;
}

int DLLATO17Mensagem(char* mensagem, int tamanho) {
  if (mensagem && tamanho > 0) {
    const std::size_t n = std::min(lastMessage.size(), static_cast<std::size_t>(tamanho - 1));
    std::copy_n(lastMessage.data(), n, mensagem);
    mensagem[n] = '\0';
  }
  return static_cast<int>(lastMessage.size());
}
