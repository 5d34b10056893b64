// SOLVA - regularized solution of Fredholm integral equations of the first kind.
