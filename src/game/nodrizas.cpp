// Mothership trees: the three root lists, creating and deleting nodes, the
// per-frame walk and the hand-over from the map to the screen.
#include "game/nodrizas.h"

#include <cstring>

#include "game/globales.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"

NodoNodriza *ListaNodrizas = nullptr;
NodoNodriza *ListaNodrizasPantalla = nullptr;
NodoNodriza *ListaNodrizasMapa = nullptr;

// Reads a node record from a tree file; defined with the tree-file reader.
NodoNodriza *LeeNodoNodriza(FILE *stream);

// Each node starts with no children and the same frame function; a root-level node goes into the
// list at *head.
static void EnlazaNodriza(NodoNodriza **head, NodoNodriza *padre, NodoNodriza *n) {
    n->PrimerHijo = nullptr;
    n->UltimoHijo = nullptr;
    n->Padre = padre;
    n->Funcion = PintaNodriza;
    if (!padre)
        list_insert(head, n);
    else
        queue_insert(&(*head)->PrimerHijo, &(*head)->UltimoHijo, n);
}

// With a stream, the record supplies everything; otherwise the node is zeroed and takes life and
// pattern from tipo, where a null tipo gives life 0 and no pattern.
NodoNodriza *CreaNodriza(NodoNodriza **head, NodoNodriza *padre, int16_t x, int16_t y,
                         TipoNodriza *tipo, FILE *stream) {
    NodoNodriza *n;
    if (stream) {
        n = LeeNodoNodriza(stream);
    } else {
        n = static_cast<NodoNodriza *>(emalloc(sizeof(NodoNodriza)));
        memset(n, 0, sizeof(NodoNodriza));
        n->x = x;
        n->y = y;
        n->Tipo = tipo;
        n->Vida = tipo ? int16_t(tipo->Vida) : 0;
        n->Movimiento = tipo ? tipo->Movimiento : nullptr;
    }
    EnlazaNodriza(head, padre, n);
    return n;
}

// Frees what lies below *nodo but not *nodo itself: each child's subtree, then its kind copy, then
// the child. BorraNodo then removes the node and its kind.
void BorraArbol(NodoNodriza **nodo) {
    NodoNodriza *n = *nodo;
    NodoNodriza *sig;
    for (NodoNodriza *c = n->PrimerHijo; c; c = sig) {
        sig = c->next;
        BorraArbol(&c);
        Borra_Tipo_Nodriza(c->Tipo);
        queue_delete(&n->PrimerHijo, &n->UltimoHijo, c);
    }
}

// Climbs until the parent's parent is null; a node with no parent returns itself.
NodoNodriza *PrincipalNodriza(NodoNodriza *nodo) {
    while (nodo->Padre && nodo->Padre->Padre) nodo = nodo->Padre;
    return nodo;
}

// Returns 1 when a node in this subtree deleted itself. The next sibling is saved first because
// the child may be freed.
int16_t GestionaRamaNodriza(NodoNodriza *nodo) {
    if (nodo->Funcion(nodo)) return 1;
    NodoNodriza *sig;
    for (NodoNodriza *c = nodo->PrimerHijo; c; c = sig) {
        sig = c->next;
        // A deletion ends this tree's walk: the parts after it act next frame.
        if (GestionaRamaNodriza(c)) return 1;
    }
    return 0;
}

void GestionaNodrizas(NodoNodriza *root) {
    NodoNodriza *sig;
    for (NodoNodriza *c = root->PrimerHijo; c; c = sig) {
        sig = c->next;
        GestionaRamaNodriza(c);
    }
}

void GestionaNodrizasMapa(NodoNodriza *root) {
    NodoNodriza *pantalla = ListaNodrizasPantalla;
    NodoNodriza *sig;
    for (NodoNodriza *c = root->PrimerHijo; c; c = sig) {
        sig = c->next;
        int16_t h = c->Tipo ? AltoBloque(c->Tipo->SprNormal[0]) : 0;
        int16_t mapay = c->y;
        // A tree enters once its map y lies strictly between PosMapaTotal - h and PosMapaTotal +
        // YMAX. With PosMapaTotal 1000 and h 40, y 990 enters at screen y -10.
        if (!(int16_t(PosMapaTotal - h) < mapay && mapay < int16_t(PosMapaTotal + YMAX))) continue;
        queue_uninsert(&root->PrimerHijo, &root->UltimoHijo, c);
        c->y = int16_t(mapay - PosMapaTotal);
        c->x = 100; // every mothership enters at the same x
        c->Padre = pantalla;
        queue_insert(&pantalla->PrimerHijo, &pantalla->UltimoHijo, c);
        // Runs once for each tree handed over, so one frame can call it several times.
        MusicaCombate();
    }
}
