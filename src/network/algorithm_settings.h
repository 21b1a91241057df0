// Parameter blocks of the algorithms that a network carries with it and that
// travel in its files: the EPIS sampler's parameters and the annealed MAP
// search's tuning.
#ifndef TARSK_NETWORK_ALGORITHM_SETTINGS_H
#define TARSK_NETWORK_ALGORITHM_SETTINGS_H

struct VRK_episParams {
  int proplen = 5;
  int numstates1 = 5;
  int numstates2 = 8;
  int numstates3 = 20;
  double eps1 = 0.006;
  double eps2 = 0.0001;
  double eps3 = 0.00005;
  double eps4 = 0.00005;

  // eps4 is free; the other fields must be ordered as the sampler expects.
  bool IsValid() const {
    return proplen > 0 && numstates1 < numstates2 && numstates2 < numstates3 && eps3 <= eps2 &&
           eps2 <= eps1;
  }
  bool operator==(const VRK_episParams& o) const {
    return proplen == o.proplen && numstates1 == o.numstates1 && numstates2 == o.numstates2 &&
           numstates3 == o.numstates3 && eps1 == o.eps1 && eps2 == o.eps2 && eps3 == o.eps3 &&
           eps4 == o.eps4;
  }
  bool operator!=(const VRK_episParams& o) const { return !(*this == o); }
};

struct VRK_annealedMapTuning {
  double speed = 0.8;
  double Tmin = 0.001;
  double Tinit = 0.99;
  double kReheat = 0.1;
  // These two have no natural default; the search only reads them when the
  // caller sets them, and they are never validated.
  double kMAP = 0.0;
  double kRFC = 0.0;
  int numCycle = 1;
  int iReheatSteps = 10;
  int iStopSteps = 20;

  bool IsValid() const {
    return speed >= 0.5 && speed <= 0.99 && Tmin > 0 && kReheat > 0 && Tinit > 0 && Tmin < Tinit &&
           numCycle > 0 && iReheatSteps > 0 && iStopSteps >= iReheatSteps;
  }
};

#endif
