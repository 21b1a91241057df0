// Random start structures.
#include "learning/structure/random_structure.h"

#include <cstddef>

bool VRK_randomStructure::HasPath(const Matrix& m, int n, int from, int to, std::vector<char>& visited) {
  if (from == to) return true;
  visited[from] = 1;
  for (int i = 0; i < n; i++)
    if (!visited[i] && m[from][i] == 1 && m[i][from] != 1 && HasPath(m, n, i, to, visited)) return true;
  return false;
}

bool VRK_randomStructure::PathExists(int from, int to, const Matrix& matrix, int n) {
  std::vector<char> visited(static_cast<size_t>(n), 0);
  return HasPath(matrix, n, from, to, visited);
}

void VRK_randomStructure::Generate(int n, Matrix& m, double p) {
  bool marks = !m.empty();
  if (!marks) m.assign(static_cast<size_t>(n), std::vector<short>(static_cast<size_t>(n), 0));
  std::vector<int> order(static_cast<size_t>(n), 0), parents(static_cast<size_t>(n), 0);
  if (p > 0) {
    std::vector<int> pool;
    for (int i = 0; i < n; i++) pool.push_back(i);
    for (int k = 0; k < n; k++) {
      uint32_t index = generator_.UniformInt(static_cast<uint32_t>(n - k));
      order[k] = pool[index];
      pool.erase(pool.begin() + index);
    }
    // Forced arcs take their child's parent places first, whichever way
    // they run against the order: the random arcs fill only what is left,
    // so no node starts with more parents than the limit (the learner
    // refuses knowledge that forces more on one node).
    if (marks)
      for (int a = 0; a < n; a++)
        for (int b = a + 1; b < n; b++) {
          int x = order[a], y = order[b];
          if (m[x][y] == 1) {
            if (m[y][x] == 1) m[y][x] = 0;
            parents[y]++;
          } else if (m[y][x] == 1) {
            parents[x]++;
          }
        }
    for (int a = 0; a + 1 < n; a++)
      for (int b = a + 1; b < n; b++) {
        int x = order[a], y = order[b];
        if (parents[y] >= parentLimit_) continue;
        bool add = false;
        if (!marks) {
          add = generator_.Uniform01() < p;
        } else if (m[x][y] == 0 && m[y][x] != 1) {
          // Forced arcs may run against the order, so an arc along it can
          // close a cycle through them, also where the reverse arc is
          // forbidden.
          add = generator_.Uniform01() < p && !PathExists(y, x, m, n);
        }
        if (add) {
          m[x][y] = 1;
          parents[y]++;
        }
      }
  }
  for (auto& row : m)
    for (short& cell : row)
      if (cell != 1) cell = 0;
}
