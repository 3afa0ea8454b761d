// The high-score table: places, ties, the file read tolerantly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "flow/records.h"

namespace {

Record R(const char *nombre, int32_t puntos, const char *fase = "FASE1", uint8_t jugadores = 1) {
    Record r{};
    r.Puntos = puntos;
    std::strcpy(r.Fase, fase);
    r.Jugadores = jugadores;
    std::memcpy(r.Nombre, nombre, 4);
    return r;
}

std::string Nombres(const TablaRecords &t) {
    std::string s;
    for (int i = 0; i < t.Num; i++) s += std::string(t.Lista[i].Nombre) + " ";
    return s;
}

TEST(Records, InsertionKeepsTheBestTenAndTiesGoBelow) {
    TablaRecords t{};
    EXPECT_EQ(InsertaRecord(t, R("AAA", 500)), 0);
    EXPECT_EQ(InsertaRecord(t, R("BBB", 900)), 0);
    EXPECT_EQ(InsertaRecord(t, R("CCC", 500)), 2); // a tie: the one already there stays above
    EXPECT_EQ(InsertaRecord(t, R("DDD", 0)), -1);  // nothing scored, nothing kept
    EXPECT_EQ(Nombres(t), "BBB AAA CCC ");
    for (int i = 0; i < 7; i++) InsertaRecord(t, R("XXX", 100 + i));
    ASSERT_EQ(t.Num, NUM_RECORDS);
    EXPECT_EQ(t.Lista[9].Puntos, 100);
    // full: the lowest score no longer enters, an equal one neither, a better one pushes it out
    EXPECT_EQ(PuestoRecord(t, 99), -1);
    EXPECT_EQ(PuestoRecord(t, 100), -1);
    EXPECT_EQ(InsertaRecord(t, R("EEE", 101)), 9);
    EXPECT_EQ(t.Num, NUM_RECORDS);
    EXPECT_STREQ(t.Lista[9].Nombre, "EEE");
    EXPECT_EQ(t.Lista[8].Puntos, 101);
}

TEST(Records, FileRoundTripsAndComesBackOrdered) {
    TablaRecords t{};
    InsertaRecord(t, R("ZAC", 1234, "FASE3", 2));
    InsertaRecord(t, R("B.-", 99999, "FASE9", 1));
    TablaRecords u{};
    testing::internal::CaptureStderr();
    LeeRecordsDe(u, EscribeRecords(t), "zoltamires.hi");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(u.Num, 2);
    EXPECT_EQ(Nombres(u), "B.- ZAC ");
    EXPECT_STREQ(u.Lista[1].Fase, "FASE3");
    EXPECT_EQ(u.Lista[1].Jugadores, 2);
    // lines out of order and more than ten are sorted and cut to the best ten
    std::string texto;
    for (int i = 1; i <= 12; i++) texto += "ABC " + std::to_string(i * 10) + " FASE1 1\n";
    LeeRecordsDe(u, texto, "zoltamires.hi");
    ASSERT_EQ(u.Num, NUM_RECORDS);
    EXPECT_EQ(u.Lista[0].Puntos, 120);
    EXPECT_EQ(u.Lista[9].Puntos, 30);
}

// Each damaged line is dropped with one warning naming the file and the line;
// the good line around it is kept.
TEST(Records, DamagedLinesAreDroppedOneWarningEach) {
    struct Caso {
        const char *linea;
        int avisos;
    } casos[] = {
        {"", 0},                            // blank
        {"# a comment", 0},                 //
        {"AB 100 FASE1 1", 1},              // two letters
        {"ABCD 100 FASE1 1", 1},            // four
        {"abc 100 FASE1 1", 1},             // not capitals
        {"ABC -5 FASE1 1", 1},              // negative
        {"ABC 0 FASE1 1", 1},               // nothing scored
        {"ABC 99999999999 FASE1 1", 1},     // beyond 32 bits
        {"ABC 12x FASE1 1", 1},             // not a number
        {"ABC 100 FASE1 3", 1},             // three players
        {"ABC 100 FASE1", 1},               // cut short
        {"ABC 100 FASE1 1 extra", 1},       // more than a line holds
        {"ABC 100 FASE/1 1", 1},            // a stage name that is not one
        {"ABC 100 FASE1234567890123 1", 1}, // 16 characters of stage
        {"\xff\xfe\x01 100 FASE1 1", 1},    // binary
        {"ABC 100 FASE1 1\r", 0},           // written on another system
        {"  ABC   100\tFASE1  2  ", 0},     // blanks around the words
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linea);
        std::string texto = "TOP 500 FASE2 1\n" + std::string(c.linea) + "\nEND 50 FASE1 2";
        TablaRecords t{};
        testing::internal::CaptureStderr();
        LeeRecordsDe(t, texto, "zoltamires.hi");
        std::string err = testing::internal::GetCapturedStderr();
        int avisos = 0;
        for (size_t p = 0; (p = err.find("Aviso:", p)) != std::string::npos; p++) avisos++;
        EXPECT_EQ(avisos, c.avisos) << err;
        if (avisos) {
            EXPECT_NE(err.find("zoltamires.hi tiene la linea 2 danada"), std::string::npos);
        }
        bool vacia = !c.linea[0] || c.linea[0] == '#';
        EXPECT_EQ(t.Num, avisos || vacia ? 2 : 3);
        EXPECT_STREQ(t.Lista[0].Nombre, "TOP");
        EXPECT_STREQ(t.Lista[t.Num - 1].Nombre, "END");
    }
}

TEST(Records, StageNamesAreKeptAsTheFileCanHoldThem) {
    char f[16];
    NombreFase(f, "FASE3");
    EXPECT_STREQ(f, "FASE3");
    NombreFase(f, "");
    EXPECT_STREQ(f, "-");
    NombreFase(f, "Fase/con espacio_y_muy_larga");
    EXPECT_STREQ(f, "Fase-con-espaci");
}

} // namespace

namespace {

// One frame of the name entry per bit pattern.
EntradaNombre Entrada(std::initializer_list<std::pair<uint8_t, int>> tramos) {
    EntradaNombre e;
    IniciaEntradaNombre(e);
    for (auto [bits, frames] : tramos)
        for (int i = 0; i < frames; i++) PasoEntradaNombre(e, bits, 0);
    return e;
}

// A held direction steps once, then again every few frames for as long as it
// is held; what is held when the screen opens waits for a release.
TEST(Records, NameEntryStepsAndRepeatsHeldDirections) {
    constexpr uint8_t ARRIBA = 0x01, ABAJO = 0x02, DISPARO = 0x10;
    EXPECT_STREQ(Entrada({{0, 1}, {ARRIBA, 1}}).Nombre, "BAA");
    EXPECT_STREQ(Entrada({{0, 1}, {ABAJO, 1}}).Nombre, "-AA"); // wraps round
    EXPECT_STREQ(Entrada({{0, 1}, {ARRIBA, 12}}).Nombre, "CAA");
    // held for a long time it keeps stepping: 1 + 1 + one per 4 frames after that
    EntradaNombre e = Entrada({{0, 1}, {ARRIBA, 12 + 4 * 100}});
    EXPECT_EQ(e.Nombre[0], LETRAS_NOMBRE[(2 + 100) % (sizeof LETRAS_NOMBRE - 1)]);
    EXPECT_STREQ(Entrada({{ARRIBA, 5}}).Nombre, "AAA");
    EXPECT_STREQ(Entrada({{DISPARO, 3}}).Nombre, "AAA"); // the fire that ended the game
    e = Entrada(
        {{0, 1}, {ARRIBA, 1}, {0, 1}, {DISPARO, 1}, {0, 1}, {DISPARO, 1}, {0, 1}, {DISPARO, 1}});
    EXPECT_STREQ(e.Nombre, "BAA");
    EXPECT_TRUE(e.Hecho);
}

} // namespace
